# The story is played on the generated sample data inside the real game application.
if(TARGET sample_data)
  add_dependencies(${name} sample_data)
endif()
