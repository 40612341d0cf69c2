# Run by `cmake --install`: writes the desktop entry with the full paths of the program and its
# icon as they are installed, so that the menu starts it when the prefix's bin is not on the
# session's PATH (~/.local/bin is put there only if it existed at login; /opt/... never is), and
# shows the icon when the entry is linked from a folder that is not beside the prefix's icons.
# The prefix is known only now: `--prefix` may differ from the one configured. A relative prefix
# (--prefix local) is taken from the folder the install runs in, as the install's own copies
# take it.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
foreach(dir BINDIR DATADIR)
  set(${dir} "${ORVENDEL_${dir}}")
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${prefix}/${${dir}}")
  endif()
endforeach()
set(program "${BINDIR}/orvendel")
set(icon "${DATADIR}/icons/hicolor/scalable/apps/orvendel.svg")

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
string(REPLACE "\\" "\\\\" ORVENDEL_ICON "${icon}")

configure_file("${ORVENDEL_DESKTOP_IN}" "${ORVENDEL_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${DATADIR}/applications" TYPE FILE FILES "${ORVENDEL_DESKTOP_OUT}")
