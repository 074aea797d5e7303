if(TARGET benchmark::benchmark)
  tolvane_add_perf(addlogline QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/addlogline_perf.cpp
    LIBS ui_shell benchmark::benchmark)
endif()
