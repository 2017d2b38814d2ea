# Runs one script through the headless game and checks its log: cmake -DGAME=.. -DCHECK=.. -DSCRIPT=..
# -DLOG=.. -DSTORE=.. -P RunScript.cmake
file(REMOVE ${LOG} ${STORE})
execute_process(COMMAND ${GAME} --headless --script ${SCRIPT} --log ${LOG} --store ${STORE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}")
endif()
if(NOT out MATCHES "missing_assets=0")
  message(FATAL_ERROR "the run reported missing assets")
endif()
execute_process(COMMAND ${CHECK} ${SCRIPT} ${LOG} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expectations not met")
endif()
