# Find keys of the Mifare Classic 4K panel as the operator runs it: the
# dialog's worker thread searching with 2,000 keys through libVorlix.so on a
# temporary bench whose 4K card has a key of its own on every sector, the
# window's event loop timed meanwhile. The bench is set up through the core
# library; the panel reaches the driver library as the program does.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(key_search_dialog_perf QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/key_search_dialog_perf.cpp
    LIBS ui_panels cardfiles vorlix_core benchmark::benchmark)
  target_compile_definitions(key_search_dialog_perf PRIVATE TOLVANE_VORLIX_LIBRARY="$<TARGET_FILE:Vorlix>")
  add_dependencies(key_search_dialog_perf Vorlix)
endif()
