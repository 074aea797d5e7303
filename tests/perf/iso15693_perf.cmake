# Read on the ISO 15693 panel for a 64-block Tag_it label (the data in
# ranges of 14 blocks and the security status in ranges of 28, each call
# logged into a real log pane, the view loaded), with a driver that answers
# at once.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(iso15693_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/iso15693_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
