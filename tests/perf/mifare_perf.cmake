# Read Sector of a large sector on the Mifare Classic 4K panel (one
# authentication and 16 reads, all logged into a real log pane), with a
# driver that answers at once and waits that cost nothing.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(mifare_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mifare_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
