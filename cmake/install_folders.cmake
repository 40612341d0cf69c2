# Run by `cmake --install`, once before the files are copied (ORVENDEL_FOLDER_STEP "note") and
# once after them ("open"): the folders of ORVENDEL_INSTALL_FOLDERS that the install makes, and
# the parents it makes for them, get rwxr-xr-x. CMake makes them under the umask of whoever
# installs, and a `sudo make install` under umask 077 left bin and share readable by root alone.
# A folder that was there before keeps its permissions.
if(ORVENDEL_FOLDER_STEP STREQUAL "note")
  set(ORVENDEL_MADE_FOLDERS "")
  # A relative prefix is taken from the folder the install runs in, as the copies take it.
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  foreach(folder IN LISTS ORVENDEL_INSTALL_FOLDERS)
    if(NOT IS_ABSOLUTE "${folder}")
      set(folder "${prefix}/${folder}")
    endif()
    set(folder "$ENV{DESTDIR}${folder}")
    # Up to the first folder that is there (a relative DESTDIR ends in "", not in "/").
    while(NOT folder STREQUAL "" AND NOT EXISTS "${folder}")
      list(APPEND ORVENDEL_MADE_FOLDERS "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES ORVENDEL_MADE_FOLDERS)
else()
  foreach(folder IN LISTS ORVENDEL_MADE_FOLDERS)
    if(IS_DIRECTORY "${folder}")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endif()
