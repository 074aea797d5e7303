if(TARGET benchmark::benchmark)
  tolvane_add_bench(addlogline
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/addlogline_bench.cpp
    LIBS ui_shell benchmark::benchmark)
endif()
