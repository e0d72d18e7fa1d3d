# Installing the game as Debian lays out games, into any prefix P: the executable in
# P/games, its media in P/share/games/trebulon (the game finds them there from its own
# folder), a menu entry, icons, AppStream metadata and a manual page; and the .deb that
# `cpack -G DEB` makes of the same tree under /usr.

set(TREBULON_APP_ID pl.trebulon.Trebulon CACHE STRING "AppStream and desktop-entry id")
set(TREBULON_HOMEPAGE https://trebulon.example CACHE STRING "Where the game is published")
set(TREBULON_SCREENSHOT_URL ${TREBULON_HOMEPAGE}/screenshot.png CACHE STRING
    "Address of docs/screenshot.png as published, for the AppStream metadata")
set(TREBULON_MAINTAINER "Trebulon developers <trebulon@trebulon.example>" CACHE STRING
    "Maintainer of the package")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(package_out ${CMAKE_BINARY_DIR}/packaging)
set(data_dir share/games/trebulon)
set(font ${DEJAVU_DIR}/DejaVuSans-Bold.ttf)

install(TARGETS trebulon RUNTIME DESTINATION games)

# The build tree's copy of the font stays behind: an installed game links to the
# system's font instead, as Debian ships no font twice.
install(DIRECTORY ${MEDIA_DIR}/ DESTINATION ${data_dir}
        PATTERN verdanab.ttf EXCLUDE PATTERN verdanab-LICENSE.txt EXCLUDE)

# The word list is Debian's Polish word list (wpolish) recompiled: an installed tree
# carries the build's copy, but the package leaves it out and builds it when it is
# installed (packaging/debian/postinst), into /var/lib/trebulon, where the media's
# words.dat links. So the package stays small and carries none of the dictionary.
install(TARGETS word_compiler RUNTIME DESTINATION lib/games/trebulon)
install(CODE "
  if(TREBULON_PACKAGE)
    set(list \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data_dir}/words.dat\")
    message(STATUS \"Installing: \${list} -> /var/lib/trebulon/words.dat\")
    file(REMOVE \"\${list}\")
    file(CREATE_LINK /var/lib/trebulon/words.dat \"\${list}\" SYMBOLIC)
  endif()")
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data_dir}/verdanab.ttf\")
  message(STATUS \"Installing: \${link} -> ${font}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"${font}\" \"\${link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
  # Only the package needs to tell lintian why that link is absolute.
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL \"${package_dir}/lintian-overrides\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\"
         RENAME trebulon)
  endif()")

foreach(size 48 64 128 256)
  install(FILES ${ICON_DIR}/hicolor/${size}x${size}/apps/trebulon.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The menu entry starts the game by its full path, which is known only at install time,
# so it is written straight into its place then.
install(CODE "
  set(GAME \"\${CMAKE_INSTALL_PREFIX}/games/trebulon\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${TREBULON_APP_ID}.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${package_dir}/trebulon.desktop.in\" \"\${entry}\" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")")

set(APP_ID ${TREBULON_APP_ID})
set(HOMEPAGE ${TREBULON_HOMEPAGE})
set(SCREENSHOT_URL ${TREBULON_SCREENSHOT_URL})
set(VERSION ${PROJECT_VERSION})
# The manual page names the version by hand: it must be the one the game and the package say.
file(STRINGS ${package_dir}/trebulon.6 man_title REGEX "^\\.TH ")
if(NOT man_title MATCHES "\"Trebulon ${PROJECT_VERSION}\"")
  message(FATAL_ERROR "trebulon.6 names another version than ${PROJECT_VERSION}: ${man_title}")
endif()
set(MAINTAINER ${TREBULON_MAINTAINER})
configure_file(${package_dir}/trebulon.metainfo.xml.in ${package_out}/${TREBULON_APP_ID}.metainfo.xml @ONLY)
configure_file(${package_dir}/changelog ${package_out}/changelog @ONLY)
install(FILES ${package_out}/${TREBULON_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page and the changelog go compressed, as Debian wants them: gzip -9n
# leaves no name or time stamp in the file.
add_custom_command(OUTPUT ${package_out}/trebulon.6.gz
  COMMAND gzip -9n -c ${package_dir}/trebulon.6 > ${package_out}/trebulon.6.gz
  DEPENDS ${package_dir}/trebulon.6)
add_custom_command(OUTPUT ${package_out}/changelog.gz
  COMMAND gzip -9n -c ${package_out}/changelog > ${package_out}/changelog.gz
  DEPENDS ${package_out}/changelog)
add_custom_target(package_docs ALL DEPENDS ${package_out}/trebulon.6.gz ${package_out}/changelog.gz)
install(FILES ${package_out}/trebulon.6.gz DESTINATION share/man/man6)
install(FILES ${package_dir}/copyright ${package_out}/changelog.gz DESTINATION share/doc/trebulon)

set(CPACK_PACKAGE_NAME trebulon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Trebulon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-guessing game with a prize wheel, in Polish")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Three players take turns at one computer. The one whose turn it is spins
the prize wheel with the mouse, picks a consonant and wins the wheel's
amount for every place it stands in the hidden phrase; vowels can be
bought, and whoever uncovers the last letter wins the stage. A game is five
stages, with phrases in eight categories. The game speaks Polish.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# xz, as dpkg-deb itself packs: the package is an eighth smaller than with gzip.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TREBULON_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, wpolish")
# What the installation run of cpack is told: it is making the package.
set(CPACK_CUSTOM_INSTALL_VARIABLES TREBULON_PACKAGE=ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${package_dir}/debian/postinst ${package_dir}/debian/postrm ${package_dir}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
