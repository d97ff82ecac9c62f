# Runs one pixora-image command and checks its exit status and output.
#   TOOL        the program
#   ARGS        its arguments, separated by "|"
#   CODE        expected exit status
#   OUT, ERR    regular expressions stdout / stderr must match (optional)
#   PROBE       when set, a file whose probe line must then match PROBE_OUT
#   FILE        when set, a file whose bytes from FILE_OFFSET, as lower-case
#               hex, must match FILE_HEX
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL CODE)
  message(FATAL_ERROR "exit status ${code}, expected ${CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED OUT AND NOT out MATCHES "${OUT}")
  message(FATAL_ERROR "stdout does not match '${OUT}':\n${out}")
endif()
if(DEFINED ERR AND NOT err MATCHES "${ERR}")
  message(FATAL_ERROR "stderr does not match '${ERR}':\n${err}")
endif()
if(DEFINED PROBE)
  execute_process(COMMAND ${TOOL} probe ${PROBE} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "${PROBE_OUT}")
    message(FATAL_ERROR "probe of ${PROBE} gave ${code}: '${out}' ${err}, expected '${PROBE_OUT}'")
  endif()
endif()
if(DEFINED FILE)
  if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} was not written")
  endif()
  file(READ "${FILE}" bytes OFFSET ${FILE_OFFSET} HEX)
  if(NOT bytes MATCHES "${FILE_HEX}")
    message(FATAL_ERROR "${FILE} from offset ${FILE_OFFSET}:\n${bytes}\nexpected '${FILE_HEX}'")
  endif()
endif()
