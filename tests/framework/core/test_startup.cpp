// start-up tests
