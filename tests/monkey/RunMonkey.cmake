# One monkey storm on a fresh store: cmake -DGAME=.. -DINPUTS=.. -DSEED=.. -DDIR=.. [-DREPLAY=ON]
# [-DEXPECTED=FILE] [-DEMULATOR="qemu-.. -L .."] -P RunMonkey.cmake. The game fails the run on a
# slow frame, a stall or a sanitizer report; here it must also report no error and no missing asset.
# With REPLAY the storm's script is run again and must give the same event log; with EXPECTED its
# event log must be that file's, byte for byte. EMULATOR runs the game (a cross build's qemu).
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${emulator} ${GAME} --headless --monkey ${INPUTS} --seed ${SEED} --store ${DIR}/settings.xml
                        --monkey-script ${DIR}/storm.play --log ${DIR}/storm.log
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(said "${out}${err}")
message("${said}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the monkey run exited with ${rc}")
endif()
if(NOT said MATCHES "monkey: inputs=${INPUTS} " OR NOT said MATCHES " errors=0\n")
  message(FATAL_ERROR "the storm was cut short or reported errors")
endif()
if(NOT said MATCHES "missing_assets=0")
  message(FATAL_ERROR "the storm reported missing assets")
endif()
if(REPLAY)
  file(REMOVE ${DIR}/settings.xml ${DIR}/settings.xml.journal ${DIR}/settings.xml.journal.old)
  execute_process(COMMAND ${emulator} ${GAME} --headless --seed ${SEED} --store ${DIR}/settings.xml
                          --script ${DIR}/storm.play --log ${DIR}/replay.log
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the replay exited with ${rc}: ${err}")
  endif()
  file(READ ${DIR}/storm.log storm)
  file(READ ${DIR}/replay.log replay)
  if(NOT storm STREQUAL replay)
    message(FATAL_ERROR "the replayed script gave another event log than the storm")
  endif()
endif()
if(EXPECTED)
  file(READ ${DIR}/storm.log storm)
  file(READ ${EXPECTED} expected)
  if(NOT storm STREQUAL expected)
    # Where they part, so a drift can be told from a change of the game.
    file(STRINGS ${DIR}/storm.log got_lines)
    file(STRINGS ${EXPECTED} expected_lines)
    list(LENGTH got_lines got_count)
    list(LENGTH expected_lines expected_count)
    set(line 0)
    while(line LESS got_count AND line LESS expected_count)
      list(GET got_lines ${line} g)
      list(GET expected_lines ${line} e)
      if(NOT g STREQUAL e)
        break()
      endif()
      math(EXPR line "${line} + 1")
    endwhile()
    math(EXPR shown "${line} + 1")
    message(FATAL_ERROR "the storm's event log ${DIR}/storm.log (${got_count} lines) is not ${EXPECTED} "
                        "(${expected_count} lines); they part at line ${shown}. Where the game changed on "
                        "purpose, copy the new log over the expected one.")
  endif()
endif()
