# The Mifare 4K panel's Read Sector on the real driver library through a
# PC/SC reader (pcscd, vpcd and `vorlix-bench serve`, as the PC/SC tests set
# them up), beside the same click on the virtual reader. Run it as
# `flock /tmp/tolvane-pcsc.lock build/perf/pcsc_panel_perf`: pcscd and vpcd
# are one resource on the machine.
if(TARGET benchmark::benchmark)
  tolvane_add_perf(pcsc_panel_perf SOURCES ${CMAKE_CURRENT_LIST_DIR}/pcsc_panel_perf.cpp
                   LIBS ui_panels PkgConfig::PCSC GTest::gtest benchmark::benchmark)
  add_dependencies(pcsc_panel_perf Vorlix vorlix-bench)
  target_compile_definitions(pcsc_panel_perf PRIVATE VORLIX_BIN_DIR="$<TARGET_FILE_DIR:Vorlix>")
endif()
