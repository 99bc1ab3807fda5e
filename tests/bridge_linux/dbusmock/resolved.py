'''systemd-resolved's manager as far as the bridge uses it, for python-dbusmock. Link 3
has the servers 198.51.100.1 and 2001:db8::1; SetLinkDNS and RevertLink change them.
With the parameter polkit=True each change first asks polkitd on the same bus, as
resolved does, and is refused with AccessDenied when polkit says no.'''

import dbus
import dbusmock

BUS_NAME = 'org.freedesktop.resolve1'
MAIN_OBJ = '/org/freedesktop/resolve1'
MAIN_IFACE = 'org.freedesktop.resolve1.Manager'
SYSTEM_BUS = True

LINK = '/org/freedesktop/resolve1/link/_33'
LINK_IFACE = 'org.freedesktop.resolve1.Link'
ORIGINAL = dbus.Array([(dbus.Int32(2), dbus.ByteArray(bytes([198, 51, 100, 1]))),
                       (dbus.Int32(10), dbus.ByteArray(bytes.fromhex('20010db8000000000000000000000001')))],
                      signature='(iay)')


def authorize(self, action):
    '''Raises AccessDenied unless polkit allows the action (always allowed without polkit).'''
    if not self.ask_polkit:
        return
    authority = dbus.SystemBus().get_object('org.freedesktop.PolicyKit1', '/org/freedesktop/PolicyKit1/Authority')
    subject = ('system-bus-name', {'name': dbus.String(':caller', variant_level=1)})
    allowed, _challenge, _details = authority.CheckAuthorization(
        subject, action, dbus.Dictionary({}, signature='ss'), dbus.UInt32(1), '',
        dbus_interface='org.freedesktop.PolicyKit1.Authority')
    if not allowed:
        raise dbus.exceptions.DBusException('Access denied', name='org.freedesktop.DBus.Error.AccessDenied')


def get_link(_self, index):
    if index != 3:
        raise dbus.exceptions.DBusException('no link', name='org.freedesktop.resolve1.NoSuchLink')
    return dbus.ObjectPath(LINK)


def set_link_dns(self, _index, servers):
    authorize(self, 'org.freedesktop.resolve1.set-dns-servers')
    dbusmock.get_object(LINK).Set(LINK_IFACE, 'DNS', dbus.Array(servers, signature='(iay)'))


def revert_link(self, _index):
    authorize(self, 'org.freedesktop.resolve1.revert')
    dbusmock.get_object(LINK).Set(LINK_IFACE, 'DNS', ORIGINAL)


def flush_caches(self):
    authorize(self, 'org.freedesktop.resolve1.flush-caches')


def load(mock, parameters):
    mock.ask_polkit = bool(parameters.get('polkit', False))
    mock.AddObject(LINK, LINK_IFACE, {'DNS': ORIGINAL}, [])
    mock.AddMethods(MAIN_IFACE, [
        ('GetLink', 'i', 'o', get_link),
        ('SetLinkDNS', 'ia(iay)', '', set_link_dns),
        ('RevertLink', 'i', '', revert_link),
        ('FlushCaches', '', '', flush_caches),
    ])
