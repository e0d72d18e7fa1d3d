# The cross build for Windows (see scripts/build-windows.sh), included by the top-level
# CMakeLists.txt in place of the Linux system's libraries. Allegro and libqrencode come
# from the prefix that script builds; Boost's headers and nlohmann-json from Debian's
# packages, through a folder that holds those two alone, so that no other Linux header
# is ever seen; the pictures, sounds, phrase files and word list from the media folder
# of a native build, since the tools that make them run on the build machine.

set(TREBULON_HOST_MEDIA "" CACHE PATH "The media folder of a native build (build/media)")
if(NOT TREBULON_WINDOWS_PREFIX OR NOT EXISTS ${TREBULON_WINDOWS_PREFIX}/bin/allegro_monolith-5.2.dll)
  message(FATAL_ERROR "TREBULON_WINDOWS_PREFIX must name the prefix scripts/build-windows.sh builds")
endif()
if(NOT EXISTS ${TREBULON_HOST_MEDIA}/words.dat)
  message(FATAL_ERROR "TREBULON_HOST_MEDIA must name a native build's media folder, made by its media target")
endif()

# Asio needs a Windows version to aim at (Windows 10), and its sockets library.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00)
# M_PI and its kin, which mingw-w64 gives only when asked in strict C++.
add_compile_definitions(_USE_MATH_DEFINES)

add_library(allegro_libs INTERFACE)
find_library(ALLEGRO_MONOLITH allegro_monolith REQUIRED)
find_path(ALLEGRO_INCLUDE allegro5/allegro.h REQUIRED)
target_link_libraries(allegro_libs INTERFACE ${ALLEGRO_MONOLITH})
target_include_directories(allegro_libs SYSTEM INTERFACE ${ALLEGRO_INCLUDE})
target_compile_definitions(allegro_libs INTERFACE ALLEGRO_NO_MAGIC_MAIN)

add_library(qrencode_lib INTERFACE)
find_library(QRENCODE_LIBRARY qrencode REQUIRED)
find_path(QRENCODE_INCLUDE qrencode.h REQUIRED)
target_link_libraries(qrencode_lib INTERFACE ${QRENCODE_LIBRARY})
target_include_directories(qrencode_lib SYSTEM INTERFACE ${QRENCODE_INCLUDE})

set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(folder boost nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} not found (packages libboost-dev, nlohmann-json3-dev)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${host_include}/${folder} SYMBOLIC)
endforeach()
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${host_include})
target_link_libraries(Boost::headers INTERFACE ws2_32 mswsock)
target_compile_definitions(Boost::headers INTERFACE NOMINMAX)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})

# The DLLs the game and the tests load, beside them: the libraries' and mingw-w64's
# own runtime.
set(windows_dlls ${TREBULON_WINDOWS_PREFIX}/bin/allegro_monolith-5.2.dll)
# libqrencode installs its DLL beside its import library.
file(GLOB qrencode_dll ${TREBULON_WINDOWS_PREFIX}/bin/libqrencode*.dll ${TREBULON_WINDOWS_PREFIX}/lib/libqrencode*.dll)
list(APPEND windows_dlls ${qrencode_dll})
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    set(found /usr/x86_64-w64-mingw32/lib/${runtime})
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "${runtime} of mingw-w64 not found")
  endif()
  list(APPEND windows_dlls ${found})
endforeach()
file(COPY ${windows_dlls} DESTINATION ${CMAKE_BINARY_DIR})
set(TREBULON_WINDOWS_DLLS ${windows_dlls} CACHE INTERNAL "The DLLs beside the game")

# The media of the native build, copied beside the game.
add_custom_target(media ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TREBULON_HOST_MEDIA} ${MEDIA_DIR}
  COMMENT "Copying the native build's media")

# CTest runs the tests under Wine, in a Wine prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tests/windows/wine_run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix)
