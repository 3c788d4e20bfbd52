# Writes the manual page deepshot.6 from the program's own --help text, so the two never differ.
# Run as: cmake -DDEEPSHOT=path/to/deepshot -DOUT=deepshot.6 -DVERSION=x.y -P ManPage.cmake
execute_process(COMMAND ${DEEPSHOT} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "deepshot --help failed: ${status}")
endif()
# troff: a backslash is written \e, and a line may not start with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "^Usage:[^\n]*\n" "" help "${help}")
# Options are typed with minus signs, not hyphens.
string(REPLACE "-" "\\-" help "${help}")
file(WRITE ${OUT} ".TH DEEPSHOT 6 \"\" \"Deepshot ${VERSION}\" \"Games\"
.SH NAME
deepshot \\- a fish-shooting arcade game
.SH SYNOPSIS
.B deepshot
[\\fIoptions\\fR]
.SH DESCRIPTION
Fish swim across a reef; turn the cannon at the bottom of the screen and fire. Bullets bounce
off the edges and open nets where they hit; a fish in a net is caught by chance and pays its
value times the cannon's multiplier in coins.
.SH OPTIONS
.nf
${help}.fi
.SH FILES
.TP
.I $XDG_DATA_HOME/deepshot/
the player's progress (default ~/.local/share/deepshot/)
.TP
.I $XDG_CONFIG_HOME/deepshot/settings.json
settings (default ~/.config/deepshot/settings.json)
.TP
.I $XDG_STATE_HOME/deepshot/deepshot.log
the log of the last runs (default ~/.local/state/deepshot/deepshot.log)
")
