# The fuzz targets: name and the project library its entry (targets/fuzz_<name>.cpp) exercises.
# The fuzz build links each entry with libFuzzer; the normal build links the same entry with
# replay_main.cpp and replays corpus/<name> and regressions/<name> as a CTest test.
set(TARN_FUZZ_TARGETS
  settingsfile  tarn_model
  settingssaver tarn_model
  settingtext   tarn_model
  perdevicetable tarn_production
  testprofile   tarn_production
  linkpacket    tarn_link
  linkscan      tarn_link
  sftpnames     tarn_fileserver
  hostkeyprompt tarn_fileserver
  hexdecedit    tarn_editors
)

# Calls `callback(name lib)` for every target.
function(tarn_foreach_fuzz_target callback)
  set(rows ${TARN_FUZZ_TARGETS})
  while(rows)
    list(POP_FRONT rows name lib)
    cmake_language(CALL ${callback} ${name} ${lib})
  endwhile()
endfunction()
