# Read All on the SRIX4K panel: 128 block reads, each logged into a real log
# pane and shown in its field, with a driver that answers at once.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(srix4k_read_all QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/srix4k_read_all.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
