# The ISO 14443-4 CPU card panel: Send of one APDU (history entry, the call
# logged into a real log pane, the answer added to a result list already
# holding many lines) and Reset (field reset and activation), with a driver
# that answers at once and waits that cost nothing.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(mifare_pro_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mifare_pro_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
