# Run by `cmake --install`: writes the desktop entry with the full path of the program as it is
# installed, so that the menu starts it when the prefix's bin is not on the session's PATH
# (~/.local/bin is put there only if it existed at login; /opt/... never is). The prefix is
# known only now: `--prefix` may differ from the one configured.
# A relative prefix (--prefix local) is taken from the folder the install runs in, as the
# install's own copies take it.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${ORVENDEL_BINDIR}")
  set(program "${ORVENDEL_BINDIR}/orvendel")
else()
  set(program "${prefix}/${ORVENDEL_BINDIR}/orvendel")
endif()

# The Exec key's own quoting: a path with a blank or a shell character goes in double quotes,
# with ", `, $ and \ escaped inside them, and % is doubled as the key's field codes ask.
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# Then the escaping of every string value of the file, in which a backslash is doubled.
string(REPLACE "\\" "\\\\" ORVENDEL_EXEC "${exec}")

configure_file("${ORVENDEL_DESKTOP_IN}" "${ORVENDEL_DESKTOP_OUT}" @ONLY)
set(applications "${ORVENDEL_DATADIR}/applications")
if(NOT IS_ABSOLUTE "${applications}")
  set(applications "${CMAKE_INSTALL_PREFIX}/${applications}")
endif()
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${ORVENDEL_DESKTOP_OUT}")
