# Plays the first seconds of a real forest match through the driver and checks what the steps did to the
# player: the walk-in holds the body, then each key and swipe moves it as asked, in game time at its real
# pace. The numbers are read off the driver's own step lines.
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/steps.txt "wait 10\nwalk 2\nback 1\nright 1\nturn 90\nturn -45\nlook -20\nwait 1\n")
execute_process(COMMAND ${TOOL} --map forest --seed 1 --size 640x360 --out ${OUT} --script ${OUT}/steps.txt
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the driver failed (${rc}): ${err}")
endif()
# step: its line's game time, metres moved and degrees turned must fall in these ranges.
#   step  time-from time-to  moved-min moved-max  turned-min turned-max
set(cases
  "2;10.0;10.2;0;100;-1;1"       # the walk-in ends by 10 s
  "3;12.0;12.3;2.0;5.0;-1;1"     # two seconds' walk: metres, not centimetres, and two seconds of game time
  "4;13.0;13.4;0.5;3.0;-1;1"     # back
  "5;14.0;14.5;0.5;3.0;-1;1"     # a strafe moves without turning
  "6;14.0;16.0;0;0.2;80;100"     # a swipe to the right turns the body right
  "7;14.0;16.5;0;0.2;-60;-30"    # and one to the left, left
  "8;14.0;17.0;0;0.2;-5;5"       # looking down does not turn the body
  "9;15.0;18.0;0;0.2;-1;1")
set(i 0)
list(LENGTH cases n)
while(i LESS n)
  list(SUBLIST cases ${i} 7 c)
  list(GET c 0 step)
  list(GET c 1 t0)
  list(GET c 2 t1)
  list(GET c 3 m0)
  list(GET c 4 m1)
  list(GET c 5 d0)
  list(GET c 6 d1)
  string(REGEX MATCH "step ${step} [^\n]*game time ([0-9.]+) s[^\n]*moved ([0-9.]+) m, turned (-?[0-9]+) deg" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "no line for step ${step} in:\n${out}")
  endif()
  set(t ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  set(d ${CMAKE_MATCH_3})
  if(t LESS t0 OR t GREATER t1 OR m LESS m0 OR m GREATER m1 OR d LESS d0 OR d GREATER d1)
    message(FATAL_ERROR "step ${step}: ${t} s, ${m} m, ${d} deg; wanted ${t0}..${t1} s, ${m0}..${m1} m, ${d0}..${d1} deg\n${line}")
  endif()
  if(NOT EXISTS ${OUT}/step-00${step}.png)
    message(FATAL_ERROR "step ${step} left no picture")
  endif()
  math(EXPR i "${i} + 7")
endwhile()
