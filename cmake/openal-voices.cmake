# Patches OpenAL Soft 1.19.1's Alc/ALc.c (FILE) so that a new context makes VOICES voices instead of
# 256; the library makes more, doubling, when a source starts with every voice busy. Stops the
# build if the line is not there (another release would need another look).
file(READ "${FILE}" text)
set(line "AllocateVoices\\(ALContext, [0-9]+, device->NumAuxSends\\);")
string(REGEX MATCH "${line}" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${FILE}: the voice count to change was not found")
endif()
string(REGEX REPLACE "${line}" "AllocateVoices(ALContext, ${VOICES}, device->NumAuxSends);" text "${text}")
file(WRITE "${FILE}" "${text}")
