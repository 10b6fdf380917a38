# Runs the program built with a refused timer: the "Application Error" box
# must show the wrapped message, and the process must end with exit code 1.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
message(STATUS "exit code: ${rc}\n${out}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit code 1, got '${rc}'\n${err}")
endif()
foreach(expected
    "caption: Application Error"
    "icon: 3"
    "text: Exception EReadError in module lemniskata_refused_timer at [0-9A-Fa-f]+\\.\nError reading Timer1\\.OnTimer: Not enough timers available\\.\n")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing: ${expected}")
  endif()
endforeach()
