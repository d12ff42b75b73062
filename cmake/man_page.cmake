# cmake -DINPUT=docs/NAME.md -DOUTPUT=<dir>/NAME.1 -DLOWDOWN=<lowdown> -DGZIP=<gzip>
#       -DSOURCE="<project> <version>" [-DSEE_ALSO="other(1),..."] -P this file
# Makes the manual page of a program from its document: OUTPUT (roff) and
# OUTPUT.gz beside it, compressed as Debian installs manual pages (gzip -9n).
#
# The document is markdown whose first line is "# NAME: what it does". lowdown
# translates it; before that the document is put in the shape of a manual page:
# - the first line becomes the sections NAME ("NAME - what it does", the line
#   whatis and apropos read) and DESCRIPTION, which holds the text up to the
#   first "##" heading;
# - "##" headings become sections (upper case, as manual pages have them) and
#   "###" headings their subsections;
# - tables become lists of tagged paragraphs, one a row: its first cell the tag,
#   its other cells below it (headed with their column when there are several),
#   since a table's columns do not fit the width of a terminal;
# - a code span keeps a blank it starts with.
cmake_minimum_required(VERSION 3.20)

foreach(variable INPUT OUTPUT LOWDOWN GZIP SOURCE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "man_page.cmake: ${variable} is not set")
  endif()
endforeach()

# The lines are a CMake list: semicolons and square brackets of the text are kept
# out of the way of the list's separators while the lines are handled.
file(READ ${INPUT} text)
string(REPLACE ";" "@TQ_SEMICOLON@" text "${text}")
string(REPLACE "[" "@TQ_OPEN@" text "${text}")
string(REPLACE "]" "@TQ_CLOSE@" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

# The cells of a table row "| a | b |", trimmed, into `out`.
function(_tq_cells row out)
  string(REGEX REPLACE "^\\|(.*)\\|$" "\\1" row "${row}")
  string(REPLACE "|" ";" cells "${row}")
  set(trimmed "")
  foreach(cell IN LISTS cells)
    string(STRIP "${cell}" cell)
    list(APPEND trimmed "${cell}")
  endforeach()
  set(${out} "${trimmed}" PARENT_SCOPE)
endfunction()

# A code span that starts with a blank (a sign position, as in ` 1234`) keeps it:
# the blank becomes a no-break space, which lowdown does not trim.
string(ASCII 194 160 no_break_space)
function(_tq_keep_leading_blanks line out)
  string(REPLACE "`" ";" parts "${line}")
  set(kept "")
  set(index 0)
  foreach(part IN LISTS parts)
    math(EXPR in_code "${index} % 2")
    if(in_code AND part MATCHES "^ ")
      string(REGEX REPLACE "^ " "${no_break_space}" part "${part}")
    endif()
    if(index GREATER 0)
      string(APPEND kept "`")
    endif()
    string(APPEND kept "${part}")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

set(page "")
set(program "")
set(header "")
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(program STREQUAL "")
    if(NOT line MATCHES "^# ([^:]+): (.+)$")
      message(FATAL_ERROR "${INPUT}: the first line is not \"# NAME: what it does\"")
    endif()
    set(program "${CMAKE_MATCH_1}")
    string(APPEND page "# NAME\n\n${program} - ${CMAKE_MATCH_2}\n\n# DESCRIPTION\n")
    continue()
  endif()

  if(line MATCHES "` ")
    _tq_keep_leading_blanks("${line}" line)
  endif()
  if(line MATCHES "^\\|")
    _tq_cells("${line}" cells)
    if(NOT in_table)
      set(in_table TRUE)
      set(header "${cells}")
      continue()
    endif()
    if(line MATCHES "^\\|[-:| ]+\\|$")
      continue()  # the row under the header
    endif()
    list(LENGTH cells count)
    list(POP_FRONT cells tag)
    string(APPEND page "${tag}\n")
    set(column 1)
    foreach(cell IN LISTS cells)
      if(NOT cell STREQUAL "")
        if(count GREATER 2)
          list(GET header ${column} heading)
          string(APPEND page ": ${heading}: ${cell}\n")
        else()
          string(APPEND page ": ${cell}\n")
        endif()
      endif()
      math(EXPR column "${column} + 1")
    endforeach()
    string(APPEND page "\n")
    continue()
  endif()
  set(in_table FALSE)

  if(line MATCHES "^## (.+)$")
    string(TOUPPER "${CMAKE_MATCH_1}" title)
    string(APPEND page "# ${title}\n")
  elseif(line MATCHES "^### (.+)$")
    string(APPEND page "## ${CMAKE_MATCH_1}\n")
  else()
    string(APPEND page "${line}\n")
  endif()
endforeach()

if(DEFINED SEE_ALSO AND NOT SEE_ALSO STREQUAL "")
  string(REGEX REPLACE "([a-z0-9_.-]+)\\(([0-9])\\)" "**\\1**(\\2)" see_also "${SEE_ALSO}")
  string(REPLACE "," ", " see_also "${see_also}")
  string(APPEND page "\n# SEE ALSO\n\n${see_also}\n")
endif()

string(REPLACE "@TQ_SEMICOLON@" ";" page "${page}")
string(REPLACE "@TQ_OPEN@" "[" page "${page}")
string(REPLACE "@TQ_CLOSE@" "]" page "${page}")

get_filename_component(directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
file(WRITE ${OUTPUT}.md "${page}")
string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section "${OUTPUT}")
execute_process(
  COMMAND ${LOWDOWN} -s -Tman -M "title=${program}" -M "section=${section}"
          -M "source=${SOURCE}" -M "volume=User Commands" ${OUTPUT}.md
  OUTPUT_VARIABLE roff
  COMMAND_ERROR_IS_FATAL ANY)
# Lines filled, not justified: a line holding a long JSON object or command line
# is not stretched to the width.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.ad l\n" roff "${roff}")
if(NOT roff MATCHES "\n\\.TH [^\n]*\n\\.ad l\n")
  message(FATAL_ERROR "man_page.cmake: lowdown wrote no .TH line")
endif()
# lowdown sets a definition below its term by stepping back a line; as the
# tagged paragraphs of a manual page (.TP) they need no such step, which nroff
# takes wrongly at the foot of a page. A row's further cells follow on lines
# of their own.
set(step_back "\n.if n \\\n.sp -1v\n.if t \\\n.sp -0.25v\n.IP \"\" 5n\n")
string(REPLACE "${step_back}" "\n@TQ_DEFINITION@\n" roff "${roff}")
string(REGEX REPLACE "\n\\.LP\n([^\n]*)\n@TQ_DEFINITION@\n" "\n.TP 5n\n\\1\n" roff "${roff}")
string(REPLACE "\n@TQ_DEFINITION@\n" "\n.br\n" roff "${roff}")
file(WRITE ${OUTPUT} "${roff}")
execute_process(COMMAND ${GZIP} -9n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz
                COMMAND_ERROR_IS_FATAL ANY)
