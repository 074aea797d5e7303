# The registry file with many keys of other programs: one read (parse and
# index), a lookup, and a rewrite after a change.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(registry_perf SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_perf.cpp LIBS platform benchmark::benchmark)
endif()
