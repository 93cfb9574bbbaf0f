# Patches OpenAL Soft 1.19.1's Alc/ALc.c (FILE) so that a new context makes 32 voices instead of
# 256; the library makes more, doubling, when a source starts with every voice busy. Stops the
# build if the line is not there (another release would need another look).
file(READ "${FILE}" text)
set(old "AllocateVoices(ALContext, 256, device->NumAuxSends);")
set(new "AllocateVoices(ALContext, 32, device->NumAuxSends);")
string(FIND "${text}" "${new}" done)
if(done GREATER -1)
  return()
endif()
string(FIND "${text}" "${old}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FILE}: the voice count to change was not found")
endif()
string(REPLACE "${old}" "${new}" text "${text}")
file(WRITE "${FILE}" "${text}")
