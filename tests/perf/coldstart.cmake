# Cold start of Tolvane against a bare Qt main window with as many widgets:
# tools/perf-coldstart.sh builds both and prints the figures.
tolvane_add_perf(coldstart_bare
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/coldstart_bare.cpp
  LIBS Qt6::Widgets)
