# Takes the same shot twice (cmake -DTOOL=... -DOUT=... [-DARGS="a;b"] -P SameTwice.cmake) and fails unless
# the two pictures are the same file: a shot must not depend on dice drawn from the system or on timing.
foreach(run 1 2)
  execute_process(COMMAND ${TOOL} ${ARGS} --out ${OUT}-${run}.png RESULT_VARIABLE code OUTPUT_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "shot ${run} failed (exit ${code})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}-1.png ${OUT}-2.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the same shot taken twice gave two pictures: ${OUT}-1.png, ${OUT}-2.png")
endif()
