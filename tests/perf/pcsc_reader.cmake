# Cost per call of the PC/SC reader class against a bare loop of
# SCardTransmit with the same reader commands, both to a bench card served
# through vpcd and the running pcscd (started by hand: `pcscd -f`).
if(TARGET benchmark::benchmark)
  tolvane_add_perf(pcsc_reader_perf SOURCES ${CMAKE_CURRENT_LIST_DIR}/pcsc_reader_perf.cpp
                   LIBS vorlix_core PkgConfig::PCSC benchmark::benchmark)
endif()
