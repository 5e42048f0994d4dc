// The library that makes the precompiled header the other libraries share; it holds nothing else.
