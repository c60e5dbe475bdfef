# Script mode: writes the manual page shardshot(6) from the program's own --help and
# --version, so that the page never tells another story than the program.
#   cmake -DPROGRAM=<shardshot> -DOUT=<shardshot.6> -P ManPage.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^shardshot " "" version "${version}")
string(TIMESTAMP date "%Y-%m-%d" UTC)

# roff escapes: backslashes first, then the minus signs of options.
function(_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  # "  --option [VALUE]   what it does"
  if(line MATCHES "^  (-[^ ]+( [A-Z][A-Zx]*)?) +(.*)$")
    set(flag "${CMAKE_MATCH_1}")
    set(what "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "^(-[^ ]+) ([A-Z][A-Zx]*)$" "\\\\fB\\1\\\\fR \\\\fI\\2\\\\fR" flag "${flag}")
    if(NOT flag MATCHES "fB")
      set(flag "\\fB${flag}\\fR")
    endif()
    string(REPLACE "-" "\\-" flag "${flag}")
    _roff(what "${what}")
    string(APPEND options ".TP\n${flag}\n${what}\n")
  endif()
endforeach()

_roff(version_roff "${version}")
file(WRITE "${OUT}" ".TH SHARDSHOT 6 \"${date}\" \"shardshot ${version_roff}\" \"Games\"
.SH NAME
shardshot \\- first\\-person shooting game with a zoomable sniper scope
.SH SYNOPSIS
.B shardshot
[\\fIoptions\\fR]
.SH DESCRIPTION
Break bottles, score archery rings, hit moving targets, creatures and aircraft, and never
hit the bystander: eight modes, fifty levels, each with its bullets, its time and its
targets. Hold the left mouse button (or a finger) to raise the scope, drag to aim, release
to fire; the mouse wheel zooms, Escape pauses, F11 toggles fullscreen.
.PP
Without options the game opens a window. With \\fB\\-\\-headless\\fR it runs the same frames
without a window, on a fixed step, for tests, scripts and bots.
.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/shardshot/settings.json
Saved progress: unlocked levels, coins, bought weapon finishes, answers to the prompts
(\\fI~/.local/share/shardshot/\\fR when \\fBXDG_DATA_HOME\\fR is not set). Delete it to
start again from the first level; a file the game cannot read is set aside next to it,
never overwritten.
.TP
.I /usr/share/shardshot/
The game's read-only assets (found next to the program, as ../share/shardshot).
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
Where the data directory goes.
.TP
.B SHARDSHOT_FONT
A TrueType font to draw text with instead of DejaVu Sans.
.SH EXIT STATUS
0 when the game ends normally; 1 when a script failed; 2 for bad options and missing or
unreadable assets (the message names the path); 3 when no window or OpenGL 3.3 context
can be had.
.SH SIGNALS
SIGTERM and SIGINT end the game as closing its window does: the frame finishes, the
progress is saved, and it quits.
")
# Debian keeps manual pages compressed, without a time stamp in the archive.
execute_process(COMMAND gzip -9 -n -k -f "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot compress ${OUT}")
endif()
