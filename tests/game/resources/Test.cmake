# The id list reader of the table generator has its own checks, run with the tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME resource_table_generator
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/resourcetables/GenerateResourceTablesTest.py)
