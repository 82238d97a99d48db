# Slim precompiled headers: a dozen specific Qt headers per kind of target, never whole modules.
option(VELMAR_PCH "Precompile the most used Qt headers per library" ON)
if(VELMAR_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  # ccache leaves a compile that uses a precompiled header uncached unless told these
  # differences do not matter.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
set(VELMAR_PCH_DATA <QString> <QStringList> <QVariant> <QList> <QHash> <QFile> <QDir> <QSqlDatabase> <QSqlQuery> <QSqlError>)
set(VELMAR_PCH_WIDGETS <QString> <QStringList> <QVariant> <QList> <QHash> <QPointer> <QWidget> <QLabel> <QLineEdit>
    <QComboBox> <QPushButton> <QTableView> <QHeaderView> <QApplication>)

function(velmar_pch target)
  if(VELMAR_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# One static library per source folder; files are picked up by glob so a new file needs no edit here.
function(velmar_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Where the files' runs keep the texts they send, as the server would be sent them.
set(VELMAR_SERVER_TEXTS ${CMAKE_BINARY_DIR}/server_texts)

# One test executable per test folder, linked with the support library and the given libraries.
function(velmar_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  # GoogleTest's assertions expand to if/else: one inside an unbraced if is no fault.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  # No precompiled header per test program: each weighs some 300 MB in the build folder and
  # test programs have too few sources to gain from it.
  target_link_libraries(${name} PRIVATE velmar_test_support ${ARGN} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  # Each run its own temporary folder: the same program runs on the files and on two servers
  # at once, and its PDFs and pictures keep their names. The files' run keeps the texts it sends
  # for the test servers to prepare (test_server_texts, which runs after it).
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMAR_SOURCE_DIR=${CMAKE_SOURCE_DIR};TMPDIR=/tmp/velmar-test-${name};VELMAR_SERVER_TEXTS=${VELMAR_SERVER_TEXTS}"
    TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY VELMAR_FILES_RUNS ${name})
endfunction()

# The same test program again with its stores on the database server: every test that makes
# its stores through the store fixture runs once on the files and once on the server.
# A third time on a server whose databases sort texts by a language's rules ($VELMAR_TEST_SERVER_LOCALE,
# which scripts/test starts as well), where the stores must still order and compare them as the
# files do; without it the run has nothing to add.
function(velmar_test_on_server name)
  add_test(NAME ${name}_server COMMAND ${name})
  add_test(NAME ${name}_server_locale
    COMMAND sh -c "VELMAR_TEST_SERVER=\"$VELMAR_TEST_SERVER_LOCALE\" exec \"$0\"" $<TARGET_FILE:${name}>)
  foreach(run ${name}_server ${name}_server_locale)
    set_tests_properties(${run} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMAR_SOURCE_DIR=${CMAKE_SOURCE_DIR};VELMAR_TEST_STORE=server;TMPDIR=/tmp/velmar-test-${run}"
      TIMEOUT 600)
  endforeach()
endfunction()
