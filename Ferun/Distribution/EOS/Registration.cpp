#include "Ferun/Distribution/EOS/Registration.h"

#include <algorithm>

// Written by the build from its FERUN_EOS_* settings, after checking their forms; a file
// rather than compiler arguments, so the secret shows up in no command line.
#include "Ferun/Distribution/EOS/RegistrationSettings.inc"

namespace ferun::distribution::eos {

namespace {

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBase64(char c) { return isAlphanumeric(c) || c == '+' || c == '/'; }

bool hasForm(const std::string& text, std::size_t length, bool (*allowed)(char))
{
    return text.size() == length && std::all_of(text.begin(), text.end(), allowed);
}

} // namespace

bool Registration::isEmpty() const
{
    return productID.empty() && sandboxID.empty() && clientID.empty() && clientSecret.empty() && deploymentID.empty();
}

std::string Registration::checkForm() const
{
    if (!hasForm(productID, 32, isLowerHex)) {
        return "the product id is not 32 lower-case hexadecimal digits";
    }
    if (!hasForm(sandboxID, 32, isLowerHex)) {
        return "the sandbox id is not 32 lower-case hexadecimal digits";
    }
    if (!hasForm(clientID, 32, isAlphanumeric)) {
        return "the client id is not 32 letters and digits";
    }
    if (!hasForm(clientSecret, 43, isBase64)) {
        return "the client secret is not 43 characters of the base64 alphabet";
    }
    if (!hasForm(deploymentID, 32, isLowerHex)) {
        return "the deployment id is not 32 lower-case hexadecimal digits";
    }
    return {};
}

const Registration& Registration::getBuilt()
{
    static const Registration registration{FERUN_EOS_PRODUCT_ID, FERUN_EOS_SANDBOX_ID, FERUN_EOS_CLIENT_ID,
                                           FERUN_EOS_CLIENT_SECRET, FERUN_EOS_DEPLOYMENT_ID};
    return registration;
}

} // namespace ferun::distribution::eos
