# Run by the install step: writes the desktop entry from its template with the installed
# program's full path as its command, then installs it. In: BRINDLE_DESKTOP_TEMPLATE,
# BRINDLE_DESKTOP_FILE (where the entry is written first), BRINDLE_PROGRAM_PATH, BRINDLE_APPS_DIR.

# The path as one argument of the command: quoted when it holds a character the command line
# reserves, with the characters a quoted argument escapes escaped; "%" doubled, as field codes
# are read everywhere in the command.
# A prefix given as a relative path counts from the folder the install runs in, as the files do.
get_filename_component(argument "${BRINDLE_PROGRAM_PATH}" ABSOLUTE)
if(argument MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\"" "\\\"" argument "${argument}")
  string(REPLACE "`" "\\`" argument "${argument}")
  string(REPLACE "$" "\\$" argument "${argument}")
  set(argument "\"${argument}\"")
endif()
string(REPLACE "%" "%%" argument "${argument}")
# Then as the value of a key of the entry, which escapes backslashes and control characters again.
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "\n" "\\n" argument "${argument}")
string(REPLACE "\t" "\\t" argument "${argument}")
string(REPLACE "\r" "\\r" argument "${argument}")

set(BRINDLE_DESKTOP_EXEC "${argument}")
configure_file("${BRINDLE_DESKTOP_TEMPLATE}" "${BRINDLE_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${BRINDLE_APPS_DIR}" TYPE FILE FILES "${BRINDLE_DESKTOP_FILE}")
