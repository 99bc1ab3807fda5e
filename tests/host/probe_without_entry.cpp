// A loadable library that lacks the module's entry point.
extern "C" __attribute__((visibility("default"))) int pelinorSomethingElse()
{
    return 42;
}
