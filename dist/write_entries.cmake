# Run by `cmake --install`: writes the two desktop entries with the launcher's full path in
# their Exec lines, quoted as desktop entries quote an argument (a prefix may hold blanks).
# VMR_ENTRIES_SOURCE names the folder of the .in templates.
set(exec_path "${CMAKE_INSTALL_PREFIX}/bin/vmr")
# Inside quotes \ " ` $ are escaped with a backslash, and the file's own string rules double
# every backslash again; % starts a field code and is doubled.
string(REPLACE "\\" "\\\\\\\\" exec_path "${exec_path}")
foreach(special IN ITEMS "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" exec_path "${exec_path}")
endforeach()
string(REPLACE "%" "%%" exec_path "${exec_path}")
set(exec "\"${exec_path}\"")

foreach(entry IN ITEMS "vistamere.desktop|share/applications" "vistamere-load.desktop|share/vistamere/autostart")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 dest)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dest}/${name}")
  message(STATUS "Installing: ${target}")
  configure_file("${VMR_ENTRIES_SOURCE}/${name}.in" "${target}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endforeach()
