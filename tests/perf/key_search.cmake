# The key search with 2,000 keys against a Mifare Classic 4K card whose
# sectors have keys of their own, through libVorlix.so's C entry points
# (request, anticollision, select and authentication; the card selected
# again after each wrong key). The bench is set up through the core library.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(key_search_perf SOURCES ${CMAKE_CURRENT_LIST_DIR}/key_search_perf.cpp
    LIBS cardfiles Vorlix vorlix_core benchmark::benchmark)
endif()
