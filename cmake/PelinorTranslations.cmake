# The program's translations: translations/pelinor_<lang>.ts in the tree, compiled with
# lrelease at build time and carried in a target as resources under :/i18n.
#
#   pelinor_add_translations(target)   compiles every .ts and adds the .qm files to target
#   the target `pelinor_lupdate`       brings every .ts up to date with the sources
#
# lupdate and lrelease come from the build machine's Qt (Debian: qt6-l10n-tools), also
# for the Windows build: a .qm file is the same on every platform.
set(PELINOR_LANGUAGES de fr es CACHE INTERNAL "The languages the program ships, besides English")
set(PELINOR_TS_DIR ${PROJECT_SOURCE_DIR}/translations)
# Where the sources with texts lie: every layer of the program.
set(PELINOR_TR_SOURCES ${PROJECT_SOURCE_DIR}/app)

set(_pelinor_qt_bins /usr/lib/qt6/bin /usr/lib/qt6/libexec)
if(QT_HOST_PATH)
  list(PREPEND _pelinor_qt_bins ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin)
endif()
find_program(PELINOR_LRELEASE NAMES lrelease-qt6 lrelease HINTS ${_pelinor_qt_bins} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(PELINOR_LUPDATE NAMES lupdate-qt6 lupdate HINTS ${_pelinor_qt_bins} NO_CMAKE_FIND_ROOT_PATH REQUIRED)

function(pelinor_add_translations target)
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(qm_files)
  foreach(lang ${PELINOR_LANGUAGES})
    set(ts ${PELINOR_TS_DIR}/pelinor_${lang}.ts)
    set(qm ${qm_dir}/pelinor_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
      COMMAND ${PELINOR_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Compiling the ${lang} translation"
      VERBATIM)
    set_source_files_properties(${qm} PROPERTIES GENERATED TRUE)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} pelinor_translations PREFIX /i18n BASE ${qm_dir} FILES ${qm_files})
  list(JOIN PELINOR_LANGUAGES "," codes)
  target_compile_definitions(${target} PRIVATE PELINOR_LANGUAGES="${codes}")
endfunction()

# Updates the .ts files in the tree from the sources: new texts come in unfinished,
# texts that left the sources are dropped. No line numbers, so a merge sees only the
# texts that changed.
set(_ts_files)
foreach(lang ${PELINOR_LANGUAGES})
  list(APPEND _ts_files ${PELINOR_TS_DIR}/pelinor_${lang}.ts)
endforeach()
add_custom_target(pelinor_lupdate
  COMMAND ${PELINOR_LUPDATE} -silent -locations none -no-obsolete -extensions cpp,h
          ${PELINOR_TR_SOURCES} -ts ${_ts_files}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Updating the translations from the sources"
  VERBATIM)
