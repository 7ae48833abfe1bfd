// A shared object that is no module: it carries no export table.

extern "C" int knoexp_something() { return 1; }
