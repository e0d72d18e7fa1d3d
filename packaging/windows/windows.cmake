# The Windows executable's own parts, for the cross build with mingw-w64: the wheel icon,
# the version information and the manifest compiled in with windres, the GUI subsystem
# (no console window from Explorer or the Start menu), and no build time in the file, so
# that two builds of one commit give the same bytes.

enable_language(RC)

# The icon is made from the pictures the native build draws beside its media, whose
# media the Windows build takes (by default the native build in build/).
if(TREBULON_HOST_MEDIA)
  get_filename_component(native_build ${TREBULON_HOST_MEDIA} DIRECTORY)
else()
  set(native_build ${CMAKE_SOURCE_DIR}/build)
endif()
set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(windows_out ${CMAKE_BINARY_DIR}/windows)
set(hicolor ${native_build}/icons/hicolor)
set(icon_sources)
foreach(size 48 64 128 256)
  list(APPEND icon_sources ${hicolor}/${size}x${size}/apps/trebulon.png)
endforeach()
add_custom_command(OUTPUT ${windows_out}/trebulon.ico
  COMMAND bash ${windows_dir}/make_icon.sh ${hicolor} ${windows_out}/trebulon.ico
  DEPENDS ${icon_sources} ${windows_dir}/make_icon.sh
  COMMENT "Making the executable's icon"
  VERBATIM)

# Windows wants four numbers in the version: 1.1 is 1,1,0,0.
string(REPLACE "." ";" version_parts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "," RC_VERSION_COMMAS)
list(JOIN version_parts "." RC_VERSION_DOTS)
set(ICON_FILE ${windows_out}/trebulon.ico)
set(MANIFEST_FILE ${windows_out}/trebulon.manifest)
configure_file(${windows_dir}/trebulon.manifest ${MANIFEST_FILE} @ONLY)
configure_file(${windows_dir}/trebulon.rc.in ${windows_out}/trebulon.rc @ONLY)
set_source_files_properties(${windows_out}/trebulon.rc PROPERTIES
  OBJECT_DEPENDS "${windows_out}/trebulon.ico;${MANIFEST_FILE}")

target_sources(trebulon PRIVATE ${windows_out}/trebulon.rc ${windows_out}/trebulon.ico)
target_link_options(trebulon PRIVATE -mwindows)
target_link_options(trebulon PRIVATE -Wl,--no-insert-timestamp)
