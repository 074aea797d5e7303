# The AT88SC1608 panel's Read of the configuration zone (a password check
# and 16 block reads, all logged into a real log pane, then the view
# loaded) and one authentication, with a driver that answers at once.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(at1608_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/at1608_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
