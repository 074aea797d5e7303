# Loading and saving a Mifare Classic 4K image in each format (raw, block
# text, sector text, JSON).
if(TARGET benchmark::benchmark)
  tolvane_add_perf(card_images_perf SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_images_perf.cpp LIBS cardfiles benchmark::benchmark)
endif()
