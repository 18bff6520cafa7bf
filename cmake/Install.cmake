# cmake --install: the program, hy3tool, the route editor and q58ctl, the samples, the HTS voices, a
# desktop entry and the icon. The fonts come from the system's packages.
include(GNUInstallDirs)

set(Q58_DATA_DIR ${CMAKE_INSTALL_DATADIR}/q58)

# The speech module finds installed voices here, first relative to the
# executable (an install moved with --prefix), then at the configured prefix.
file(RELATIVE_PATH q58_voices_rel ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/q58/voices)
target_compile_definitions(q58_sound PRIVATE
  Q58_INSTALL_VOICES_DIR="${CMAKE_INSTALL_FULL_DATADIR}/q58/voices"
  Q58_INSTALL_VOICES_RELDIR="${q58_voices_rel}")
# An installed program knows itself by its data folder beside bin/: its
# settings go to the user's configuration folder and it starts on the samples.
file(RELATIVE_PATH q58_data_rel ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/q58)
target_compile_definitions(q58_settings PRIVATE Q58_INSTALL_DATA_RELDIR="${q58_data_rel}")

install(TARGETS Q58 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, found relative to the program like the voices.
set(q58_module_dir ${CMAKE_INSTALL_LIBDIR}/q58)
file(RELATIVE_PATH q58_module_rel ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/q58/q58-sound.so)
target_compile_definitions(q58_sound PRIVATE Q58_INSTALL_SOUND_MODULE_RELPATH="${q58_module_rel}")
install(TARGETS q58_sound_module LIBRARY DESTINATION ${q58_module_dir})
if(TARGET hy3tool)
  install(TARGETS hy3tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS q58-route-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET q58ctl)
  install(TARGETS q58ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
# The settings an installed program starts from, pointing at the installed
# samples: made at install time, when the final prefix is known (DESTDIR is
# where a package is staged, not where it will live).
if(TARGET make-sample-settings)
  install(CODE "
    set(q58_samples_dir \"\${CMAKE_INSTALL_PREFIX}/${Q58_DATA_DIR}/samples\")
    execute_process(COMMAND $<TARGET_FILE:make-sample-settings>
      \"\$ENV{DESTDIR}\${q58_samples_dir}/Q58.sample.in4\" \"\$ENV{DESTDIR}\${q58_samples_dir}\" \"\${q58_samples_dir}\"
      RESULT_VARIABLE q58_rc)
    if(NOT q58_rc EQUAL 0)
      message(FATAL_ERROR \"make-sample-settings failed\")
    endif()
    message(STATUS \"Installing: \$ENV{DESTDIR}\${q58_samples_dir}/Q58.sample.in4\")")
endif()

# The voices travel with their licence files (CC-BY 3.0).
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/third_party/voices)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/third_party/voices/ DESTINATION ${Q58_DATA_DIR}/voices)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.desktop ${PROJECT_SOURCE_DIR}/dist/q58-route-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/q58.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/dist/q58.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# Manual pages: one roff file per command in docs/man, NAME.SECTION,
# installed compressed as Debian does.
file(GLOB q58_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.[1-8])
foreach(page IN LISTS q58_man_pages)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section ${name})
  set(gz ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${page} > ${gz}
    DEPENDS ${page} VERBATIM)
  list(APPEND q58_man_gz ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${q58_man_gz})

# The licence, credits and changes travel with the program, in the folder
# named after the package.
set(q58_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/q58)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright ${PROJECT_SOURCE_DIR}/docs/credits.md
  ${PROJECT_SOURCE_DIR}/docs/web.md ${PROJECT_SOURCE_DIR}/docs/follow.md DESTINATION ${q58_doc_dir})
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/dist/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog VERBATIM)
add_custom_target(changelog_gz ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${q58_doc_dir})

# Installs into a scratch prefix and checks the tree and the desktop entry.
add_test(NAME tools/install COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/install.sh
  ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/install-check)
set_tests_properties(tools/install PROPERTIES TIMEOUT 120)
