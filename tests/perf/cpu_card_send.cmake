# The contact CPU card panel's Send with a long response list and a full
# command history, with a driver that answers at once.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(cpu_card_send QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpu_card_send_perf.cpp
    LIBS ui_panels benchmark::benchmark)
endif()
