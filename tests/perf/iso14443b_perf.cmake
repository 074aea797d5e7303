# Read Card on the AT88RF020 panel (31 page reads, each logged into a real
# log pane and shown in its fields) and Read of page 0 on the TRH1064 panel
# (the page and its access-right grid), with a driver that answers at once.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(iso14443b_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/iso14443b_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
