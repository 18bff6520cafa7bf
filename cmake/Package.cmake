# cpack -G DEB: one Debian package of everything cmake --install puts in
# place. Library dependencies are read from the binaries by dpkg-shlibdeps;
# the files the program opens at run time come from the packages named here.

# The software centre's entry. A screenshot needs a public web address, so the
# entry lists the whole-program shots only when told where they are published
# (tools/package.sh gathers them under build-package/screenshots/).
set(Q58_SCREENSHOT_URL "" CACHE STRING "Web folder holding the published whole-program screenshots")
set(Q58_METAINFO_SCREENSHOTS "")
if(Q58_SCREENSHOT_URL)
  set(q58_shots
    "trip_after_steps.png|Route 12 at its fourth stop, the control panel below|系統12の4番目の停留所、下に集中操作盤"
    "trip_lamp_test.png|The lamp test after a reset: every segment lit|リセット後のランプテスト（全セグメント点灯）"
    "scale_3x_panel.png|The fare panel drawn three times as large|3倍に拡大した運賃表示器")
  string(APPEND Q58_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(q58_type " type=\"default\"")
  foreach(shot IN LISTS q58_shots)
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 file)
    list(GET parts 1 en)
    list(GET parts 2 ja)
    string(APPEND Q58_METAINFO_SCREENSHOTS
      "    <screenshot${q58_type}>\n"
      "      <caption>${en}</caption>\n"
      "      <caption xml:lang=\"ja\">${ja}</caption>\n"
      "      <image>${Q58_SCREENSHOT_URL}/${file}</image>\n"
      "    </screenshot>\n")
    set(q58_type "")
  endforeach()
  string(APPEND Q58_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${PROJECT_SOURCE_DIR}/dist/q58.metainfo.xml.in ${PROJECT_BINARY_DIR}/q58.metainfo.xml @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q58)
set(CPACK_PACKAGE_VENDOR "The Q58 developers")
set(CPACK_PACKAGE_CONTACT "Q58 maintainers <maintainers@users.noreply.c-seed-59a4620f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of a one-man bus fare display and its control panel")
# CPack puts the summary first and indents the lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Q58 emulates the fare display unit at the front of a one-man bus in Japan:
forty seven-segment fare slots under numbered-ticket labels and the next
stop's name in scrolling amber dots, driven from the operator's control
panel stop by stop with chimes and spoken announcements.

The package holds the program, hy3tool (fare data files from and to CSV),
q58-route-editor (fare data files edited as a fare triangle with undo),
q58ctl (drives the running emulator from a script over D-Bus), a sample
route with announcements, sounds, panel pictures and ticket designs, and
HTS voices for Open JTalk.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install code that writes the sample settings needs the final prefix in
# CMAKE_INSTALL_PREFIX, with the staging folder in DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run time: the faces (Japanese gothic and mincho, seven-segment digits), the
# SoundFont for MIDI, Open JTalk with its dictionary for speech, MeCab's
# dictionary for the readings espeak-ng speaks when Open JTalk is missing,
# and flite for the English parts of announcements.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-dseg, timgm6mb-soundfont, open-jtalk, open-jtalk-mecab-naist-jdic, mecab-ipadic-utf8, libflite1")
# Japanese texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)

# Makes the package from the build and checks it; then installs it in a fresh
# Debian root, runs it there and purges it (skipped where no root can be made).
add_test(NAME tools/package COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/package.sh
  ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/package-check)
set_tests_properties(tools/package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_SETUP q58_deb)
add_test(NAME whole/package_install COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/package_root.sh
  ${PROJECT_BINARY_DIR}/package-check ${PROJECT_BINARY_DIR}/artifacts)
set_tests_properties(whole/package_install PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 RUN_SERIAL ON
  FIXTURES_REQUIRED q58_deb)
