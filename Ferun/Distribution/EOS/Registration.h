#pragma once

#include <string>

namespace ferun::distribution::eos {

// The product's registration with the online-services platform: five texts that the platform
// start-up presents. They are build settings (FERUN_EOS_* in the build), empty in the
// repository; a build without them runs with the platform off. The client secret and the
// identifiers are never logged and never quoted in an error.
struct Registration {
    std::string productID;
    std::string sandboxID;
    std::string clientID;
    std::string clientSecret;
    std::string deploymentID;

    // True when none of the five is set.
    bool isEmpty() const;
    // What is wrong with the forms, naming the setting but never its value; empty when all five
    // are fit to use. Product, sandbox and deployment ids are 32 lower-case hexadecimal digits,
    // the client id 32 letters and digits, the client secret 43 characters of the base64
    // alphabet.
    std::string checkForm() const;

    // The registration this build was made with.
    static const Registration& getBuilt();
};

} // namespace ferun::distribution::eos
