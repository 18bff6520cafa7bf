# cmake --install: the program and hy3tool, the samples, the HTS voices, a
# desktop entry and the icon. The fonts come from the system's packages.
include(GNUInstallDirs)

set(Q58_DATA_DIR ${CMAKE_INSTALL_DATADIR}/q58)

# The speech module finds installed voices here, first relative to the
# executable (an install moved with --prefix), then at the configured prefix.
file(RELATIVE_PATH q58_voices_rel ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/q58/voices)
target_compile_definitions(q58_sound PRIVATE
  Q58_INSTALL_VOICES_DIR="${CMAKE_INSTALL_FULL_DATADIR}/q58/voices"
  Q58_INSTALL_VOICES_RELDIR="${q58_voices_rel}")

install(TARGETS Q58 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET hy3tool)
  install(TARGETS hy3tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Samples: the route made by the build, its source and announcements, the
# sounds, panel pictures and ticket designs.
set(q58_samples ${PROJECT_SOURCE_DIR}/samples)
if(TARGET sample_route)
  install(FILES ${PROJECT_BINARY_DIR}/samples/12.hy3 DESTINATION ${Q58_DATA_DIR}/samples)
endif()
file(GLOB q58_sample_files CONFIGURE_DEPENDS ${q58_samples}/*.csv ${q58_samples}/*.4SP)
install(FILES ${q58_sample_files} DESTINATION ${Q58_DATA_DIR}/samples)
foreach(dir sounds panels gtfs)
  if(IS_DIRECTORY ${q58_samples}/${dir})
    install(DIRECTORY ${q58_samples}/${dir} DESTINATION ${Q58_DATA_DIR}/samples)
  endif()
endforeach()

# The voices travel with their licence files (CC-BY 3.0).
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/third_party/voices)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/third_party/voices/ DESTINATION ${Q58_DATA_DIR}/voices)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# Installs into a scratch prefix and checks the tree and the desktop entry.
add_test(NAME tools/install COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/install.sh
  ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/install-check)
set_tests_properties(tools/install PROPERTIES TIMEOUT 120)
