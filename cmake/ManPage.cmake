# Writes the manual page spireleap(6) from the program's own help, so the two never part:
#   cmake -DPROGRAM=path/to/spireleap -DOUTPUT=spireleap.6 [-DCONTENT=../share/spireleap]
#         [-DMODULE=../lib/spireleap] -P cmake/ManPage.cmake
# (CONTENT and MODULE: where the install keeps them, seen from the program's folder.)
# Each command's help is set as it prints (no filling), under a heading of its own.

function(help_of out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "spireleap ${ARGN} failed (${status}): cannot write the manual page")
  endif()
  # As roff reads it: backslashes and minus signs spelled out, no line taken for a request.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NOT CONTENT)
  set(CONTENT ../share/spireleap)
endif()
if(NOT MODULE)
  set(MODULE ../lib/spireleap)
endif()
string(REPLACE "-" "\\-" module_file "${MODULE}/spireleap-window.so")
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
help_of(overview --help)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE plain)
string(REGEX MATCHALL "\n  [a-z][a-z-]+" commands "${plain}")

set(page ".TH SPIRELEAP 6 \"\" \"${version}\" \"Games\"
.SH NAME
spireleap \\- portrait tower puzzle: drag the hero, win every fight with more power
.SH SYNOPSIS
.B spireleap
.I command
.RI [ options ]
.SH DESCRIPTION
The hero stands on its own tower; drag it onto a floor of the tower under attack. It wins a
fight only with strictly more power and takes in what it beats. The menu entry starts
.BR \"spireleap play\" .
.PP
.nf
${overview}.fi
.SH COMMANDS
")
foreach(entry IN LISTS commands)
  string(STRIP "${entry}" command)
  help_of(usage ${command} --help)
  string(APPEND page ".SS ${command}\n.nf\n${usage}.fi\n")
endforeach()
string(APPEND page ".SH FILES
.TP
.I ~/.local/share/spireleap/
The saved game, settings and event records (under
.B $XDG_DATA_HOME
when it is set); rendered music is kept in
.IR ~/.cache/spireleap/ .
.TP
.I ${CONTENT}/
seen from the program's folder: the shipped levels, settings and character rigs.
.TP
.I ${module_file}
seen from the program's folder: the window, loaded only by the commands that open one.
.SH ENVIRONMENT
.TP
.B SPIRELEAP_CONTENT_DIR
A folder to read the levels, settings and rigs from instead of the installed ones.
.TP
.BR SPIRELEAP_AD_APP_KEY \", \" SPIRELEAP_APP_OPEN_AD_UNIT \", \" SPIRELEAP_ATTRIBUTION_TOKEN
The settings of the ad and attribution services.
")
file(WRITE ${OUTPUT} "${page}")
