include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

# Qt's and the standard library's headers take most of every file's compile time; they are
# precompiled once for the whole build and shared by every target (REUSE_FROM), in three sets
# by what a target links: Qt Core only (the board simulator), the widgets (the program) and
# the widgets with Qt Test (the tests).
#
# GCC uses a precompiled header only when every macro it was made with is defined the same way
# in the file compiled (-Winvalid-pch reports a mismatch). Qt Test defines the test's own source
# and build folders for QFINDTESTDATA, which no test uses; without them the tests of every
# folder share one header.
get_target_property(krv_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER krv_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${krv_test_definitions}")

set(krv_core_headers <QByteArray> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList>
    <QObject> <QPointer> <QRegularExpression> <QString> <QStringList> <QTimer> <QtGlobal>
    <algorithm> <array> <cmath> <cstdio> <functional> <limits> <memory> <optional> <utility>
    <vector>)
set(krv_widgets_headers ${krv_core_headers} <QAction> <QApplication> <QCheckBox> <QComboBox>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow>
    <QMenu> <QPlainTextEdit> <QProgressBar> <QPushButton> <QRadioButton> <QScreen> <QScrollBar>
    <QSignalBlocker> <QStyle> <QTabBar> <QToolBar> <QToolButton> <QVBoxLayout> <QWidget>)
# The last makes a test's QTEST_MAIN record the test for its folder's executable (tests/support).
set(krv_tests_headers ${krv_widgets_headers} <QSignalSpy> <QTemporaryDir> <QTest>
    ${CMAKE_SOURCE_DIR}/tests/support/testcase.h)

# A target makes its precompiled header only with a source of its own to compile.
set(krv_pch_source ${CMAKE_BINARY_DIR}/krv_pch.cpp)
file(CONFIGURE OUTPUT ${krv_pch_source} CONTENT "")
set(krv_core_libraries Qt6::Core)
set(krv_widgets_libraries Qt6::Widgets)
set(krv_tests_libraries Qt6::Widgets Qt6::Test)
foreach(kind core widgets tests)
    add_library(krv_pch_${kind} OBJECT ${krv_pch_source})
    # Not through ccache: the header names this checkout's files by absolute path, which ccache
    # does not see, so another checkout's header of the same command line came back for it.
    set_target_properties(krv_pch_${kind} PROPERTIES AUTOMOC OFF CXX_COMPILER_LAUNCHER "")
    target_link_libraries(krv_pch_${kind} PRIVATE ${krv_${kind}_libraries})
    target_precompile_headers(krv_pch_${kind} PRIVATE ${krv_${kind}_headers})
endforeach()

# Whether `target` links `library`, directly or through the libraries it links.
function(krv_links target library out)
    get_target_property(aliased ${library} ALIASED_TARGET)
    if(aliased)
        set(library ${aliased})
    endif()
    set(seen)
    set(queue ${target})
    set(found FALSE)
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item STREQUAL library)
            set(found TRUE)
            break()
        endif()
        get_target_property(imported ${item} IMPORTED)
        get_target_property(type ${item} TYPE)
        set(links)
        if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        list(APPEND queue ${links})
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every target that compiles C++ under `dir` the precompiled headers of what it links.
function(krv_share_precompiled_headers dir)
    krv_targets_under(${dir} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        # A test's own target in a folder's executable compiles nothing of its own.
        get_target_property(folder_test ${target} KRV_TEST_EXECUTABLE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$"
                OR target MATCHES "^krv_pch_" OR folder_test)
            continue()
        endif()
        krv_links(${target} Qt6::Test tests)
        krv_links(${target} Qt6::Widgets widgets)
        krv_links(${target} Qt6::Core core)
        if(tests AND widgets)
            target_precompile_headers(${target} REUSE_FROM krv_pch_tests)
            # A test's own classes are moc'ed into its source, which leaves the file automoc
            # compiles for the target empty: loading the header would be its whole cost.
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        elseif(widgets)
            target_precompile_headers(${target} REUSE_FROM krv_pch_widgets)
        elseif(core)
            target_precompile_headers(${target} REUSE_FROM krv_pch_core)
        endif()
    endforeach()
endfunction()
