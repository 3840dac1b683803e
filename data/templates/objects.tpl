# Object templates shipped in templates.dat; the source form is described in
# tools/templatec/TemplateSource.h. Each kind of component model adds its
# template here (or in a file of its own beside this one) with its members.
